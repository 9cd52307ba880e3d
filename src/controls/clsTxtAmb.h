#pragma once
// clsTxtAmb lives with the terminology's text half in binding; this name stays for the code
// that includes it from here.
#include "binding/clsTxtAmb.h"
