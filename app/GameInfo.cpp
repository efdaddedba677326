/*
 * Build-time strings: the name is literal, version and URL come from macros.
 */
#include "app/GameInfo.h"

const char* GameName() { return "Cat Town"; }
const char* GameVersion() { return CAT_APP_VERSION; }
const char* GameStoreUrl() { return CAT_STORE_URL; }
