/*
 * Maps each DATADAMAGE reason to its text: an English table for the load error report and a
 * Japanese table in the same order for boxes shown to the user. The entry for DATADAMAGE_NONE is
 * empty in both tables. Out-of-range values read as "" in both functions.
 */
#include "data/record/data_damage.h"

#include "platform/host_texts.h"

namespace {

// In the order of DATADAMAGE.
constexpr const char* kDamageTexts[] = {
    "",
    "negative count",
    "count larger than the data",
    "text length impossible",
    "more members than the record has",
    "more texts than the record has",
    "records nested too deep",
    "more palette entries than indices can name",
    "stage size out of range",
    "stage end mark missing",
    "stage data cut short",
    "more entries than a stage can hold",
    "file ends inside its entries",
    "data cut short",
    "world map grid does not match its size",
    "file ends before its first member",
    "records too large in memory for the size of the file",
};
// Compilation stops if a reason is added to DATADAMAGE without a text here, since the two counts
// would then differ.
static_assert(sizeof kDamageTexts / sizeof kDamageTexts[0] == DATADAMAGE_COUNT);

// The same reasons in Japanese, in the same order.
constexpr const char* kDamageTextsJapanese[] = {
    "",
    "数が負になっています",
    "数がデータの大きさを超えています",
    "文字列の長さがあり得ない値です",
    "記録にあるより多くのメンバーがあります",
    "記録にあるより多くの文字列があります",
    "記録の入れ子が深すぎます",
    "番号で指せるより多くのパレットの項目があります",
    "ステージの大きさが範囲の外です",
    "ステージの終わりの印がありません",
    "ステージのデータが途中で切れています",
    "ステージに置けるより多くの項目があります",
    "項目の途中でファイルが終わっています",
    "データが途中で切れています",
    "ワールドマップの升目が大きさと合いません",
    "最初のメンバーの前でファイルが終わっています",
    "ファイルの大きさに比べて記録がメモリを取りすぎます",
};
static_assert(sizeof kDamageTextsJapanese / sizeof kDamageTextsJapanese[0] == DATADAMAGE_COUNT);

}  // namespace

const char* DamageText(DATADAMAGE damage) {
  // Any value outside 0 to DATADAMAGE_COUNT - 1, DATADAMAGE_COUNT itself included, gives "" and
  // never indexes the table.
  return damage >= 0 && damage < DATADAMAGE_COUNT ? kDamageTexts[damage] : "";
}

const char* ShownDamageText(DATADAMAGE damage) {
  if (damage < 0 || damage >= DATADAMAGE_COUNT) return "";
  // The language is chosen on each call, so the same reason can read differently on hosts with
  // different locales.
  return HostSpeaksJapanese() ? kDamageTextsJapanese[damage] : kDamageTexts[damage];
}
