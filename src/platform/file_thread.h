// What the rest of the platform asks of the file I/O thread.
#pragma once

// True when the file I/O thread is not busy, has no request pending and no
// spool file is being opened or closed.
bool FileThreadIdle();
