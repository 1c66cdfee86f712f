// A plain window class standing in for the program's document window, for jobs and dialogs that need one.
#pragma once

// Registers the class once per process (its window words sized as the program's) and gives its name, or nullptr
// when it could not be registered.
const char* test_document_class();
