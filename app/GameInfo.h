#pragma once

// The application's name and version as the game reports them.
const char* GameName();
const char* GameVersion();
// The game's page in the store (a build setting).
const char* GameStoreUrl();
