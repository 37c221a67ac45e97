// How much memory the machine has, and how much address space this process has mapped.
#pragma once

// Bytes of physical memory; 0 when it cannot be told.
unsigned long long PhysicalMemory();
// Bytes of address space this process has mapped now (its virtual size); 0 when it cannot be told.
unsigned long long MappedAddressSpace();
