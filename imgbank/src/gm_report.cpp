// Reports an error of the image store through MSG's ordinal 2 and turns the code into an error result.
// MSG is linked directly; its report is the same entry that ordinal 2 names in its module record.
#include "gm_report.h"

#include "msg.h"

LONG gm_report(WORD code, LPCSTR text) {
  ERROR_MSG(code, text, "IMGBANK");
  return imgbank_error(code);
}
