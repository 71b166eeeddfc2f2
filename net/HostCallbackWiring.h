#pragma once
// Connects the host's callbacks to the server client: the endpoint to
// MEntries, the profile to UserData (sex 1 is 'm', anything else 'f'), the
// handed-over events to the game connection's hand-over queue, and the
// host's exit to the director's end (on the rendering thread).
void installHostCallbacks();
