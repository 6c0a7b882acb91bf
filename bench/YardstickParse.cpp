// The yardsticks' bare parses, each in a small translation unit of its own: beside other code (or
// each other) the compiler stops inlining parts of RapidJSON's reader, and a yardstick slowed that
// way would flatter the store.

#include "YardstickParse.h"

void parseInsituPlain(rapidjson::Document &document, char *text)
{
    document.ParseInsitu(text);
}
