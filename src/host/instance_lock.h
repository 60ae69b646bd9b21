// Only one game runs at a time per user: a lock file in $XDG_RUNTIME_DIR,
// else one named for the user in the temporary folder.
#pragma once

// False when another instance holds the lock (a line saying so then goes to
// standard error); the lock is held until the process ends or it is released.
bool HostAcquireInstanceLock();
// Gives the lock up, also for any child forked since it was taken (the fatal
// box may show in one after the game has ended).
void HostReleaseInstanceLock();
