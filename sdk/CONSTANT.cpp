/*
 * Builds the spreadsheet request template, leaving {0} and {1} unfilled and appending the
 * compiled-in key.
 */
#include "sdk/CONSTANT.h"

#ifndef CAT_SHEET_ACCESS_KEY
#define CAT_SHEET_ACCESS_KEY ""
#endif

namespace QUAV {

std::string CONSTANT::GoogleSheetUrl() {
    return std::string("https://sheets.invalid/v4/spreadsheets/{0}/values/{1}?key=") + CAT_SHEET_ACCESS_KEY;
}

}  // namespace QUAV
