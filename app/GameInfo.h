#pragma once

// The application's name and version as the game reports them.
const char* GameName();
const char* GameVersion();
