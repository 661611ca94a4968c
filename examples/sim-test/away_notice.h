// A small automation routine of someone else's program: tells the open chat
// room that its user is away, and says whether a room was there to tell.
#pragma once

#include <string_view>

bool AnnounceAway(std::string_view reason);
