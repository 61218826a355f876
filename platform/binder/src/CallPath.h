// Marks a function that a call runs through on either side. They lie
// together in the text, so that code added elsewhere does not move them
// about and a call touches few code lines and pages.
#pragma once

#define LUMO_CALL_PATH __attribute__((section(".text.hot.call")))

// Small functions of other units that a call runs through: right after the
// call path (the linker sorts these sections in after the hot ones), where
// they leave its own layout as it is.
#define LUMO_CALL_PATH_LEAF __attribute__((section(".text.sorted.call")))
