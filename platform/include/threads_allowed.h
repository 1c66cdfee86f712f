// How many threads the user lets a job use, for the system layer and the codec alike.
#pragma once

// TAVRIN_THREADS when it is a number from 1 to 256, otherwise every core; 1 keeps all work on the program's thread.
int threads_allowed();
