#pragma once

namespace kinoru {

// Makes the C library hand freed memory back to the system instead of keeping
// it for later. Called once at the start of the program, before any thread.
void returnFreedMemoryToTheSystem();

} // namespace kinoru
