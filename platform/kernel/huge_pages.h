// Huge pages for the global heap. Pictures are held whole and most of their bytes are touched once; on 4 KB pages
// the first touch of each page costs a fault that weighs as much as coding the picture. Where the system grants
// huge pages on request, the heap's growth and large blocks ask for them, and with more than one thread allowed a
// thread of the system layer makes them resident ahead of their first touch; nothing else changes.
#pragma once

#include <cstddef>
#include <cstdint>

// Lets the heap grow in large steps, so that each step is worth marking. A huge page is resident as a whole once
// any byte of it is touched, so at most half the budget is marked: a heap used sparsely near its budget (pictures
// larger than memory, moving to files) stays near its budget in resident memory too.
void prepare_heap_for_huge_pages(uint64_t budget);
// Marks what the heap has grown by since the last call, and the block itself when it is large.
void advise_huge_pages(const void* block, size_t bytes);
