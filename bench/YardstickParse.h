#pragma once

#include <rapidjson/document.h>

// Parse `text` in place into `document`: with RapidJSON's default reading of numbers, or with
// every number read correctly rounded.
void parseInsituPlain(rapidjson::Document &document, char *text);
void parseInsituExact(rapidjson::Document &document, char *text);
