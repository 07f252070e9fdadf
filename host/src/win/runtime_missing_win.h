#pragma once
// A program started by a double click has no console: when the WebView2
// runtime is missing, a message box tells the user what is missing and
// where to get it, before the program ends with its failure status.

namespace zel {

// The box's text, Spanish first, English below.
extern const wchar_t* const kRuntimeMissingText;

// Shows the box and returns once it is closed (at once where no box can be
// shown, as without a display).
void tellRuntimeMissing();

}  // namespace zel
