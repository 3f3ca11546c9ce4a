// The page's own texts (page/index.html: the buttons' titles and labels, the notice of
// the end) in the program's language.
#pragma once

namespace platform {

// Has the page show its own texts in the language the program has started (the page
// asks for each one's translation with zg_page_text).
void ShowPageTexts();

}  // namespace platform
