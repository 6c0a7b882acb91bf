// The exact-number yardstick's parse, in a translation unit of its own: a second instantiation of
// RapidJSON's reader next to the plain one changes how the compiler inlines the plain one.

#include "YardstickExact.h"

void parseInsituExact(rapidjson::Document &document, char *text)
{
    document.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(text);
}
