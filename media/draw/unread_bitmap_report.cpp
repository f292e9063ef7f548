/*
 * Writes a report-log line for a picture file that was not read, giving the reason; a null or
 * empty name writes nothing.
 */
#include "media/draw/unread_bitmap_report.h"

#include "app/report_log.h"
#include "data/record/data_file.h"
#include "platform/host_files.h"

void ReportUnreadBitmap(const char* file, const cBitmapFailure& why, eMissingBitmap missing) {
  if (file == nullptr || *file == '\0') return;
  // The reason is chosen in this order: something other than a regular file, then an opened file
  // that is no readable bitmap, then a missing file, only with kReport.
  if (why.refused != HOSTFILE_NONE)
    WriteReport("%s : %s", file, NotAFileText(why.refused));
  else if (why.bOpened)
    WriteReport("%s : ビットマップとして読み込めません", file);
  else if (missing == eMissingBitmap::kReport)
    WriteReport("%s : ファイルが見つかりません", file);
}

void ReportMissingBitmap(const char* file) {
  if (file == nullptr || *file == '\0') return;
  if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) WriteReport("%s : ファイルが見つかりません", file);
}
