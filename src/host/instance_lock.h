// Only one game runs at a time per user: a lock file in $XDG_RUNTIME_DIR,
// else in the temporary folder.
#pragma once

// False when another instance holds the lock; the lock is held until the process ends.
bool HostAcquireInstanceLock();
