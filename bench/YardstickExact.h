#pragma once

#include <rapidjson/document.h>

// Parses `text` in place into `document`, reading every number correctly rounded.
void parseInsituExact(rapidjson::Document &document, char *text);
