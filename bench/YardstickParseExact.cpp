// See YardstickParse.cpp: the exact reading is kept apart from the plain one.

#include "YardstickParse.h"

void parseInsituExact(rapidjson::Document &document, char *text)
{
    document.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(text);
}
