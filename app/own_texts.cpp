/*
 * Keeps each of the player's own texts in Japanese and English and returns the one matching the
 * host's language. The plain form scans the table for the id. The filling form takes that text as
 * its pattern and replaces its "%s" marks with the given values in order.
 */
#include "app/own_texts.h"

#include "platform/host_texts.h"

namespace {

// One row per text id. The lookup compares ids, so the rows' order in the table does not matter.
struct cOwnTextPair {
  eOwnText id;
  const char* japanese;
  const char* english;
};

// An id with no row here comes back as "" from both forms of OwnText.
const cOwnTextPair kTexts[] = {
    {eOwnText::kReplayDamaged, "リプレイファイル %s は壊れているため読み込めません！\n%s",
     "The replay file %s is damaged and cannot be read!\n%s"},
    {eOwnText::kReplayTooLarge, "このステージのリプレイは大きすぎるため保存できません！\n（%s KB を超えます）",
     "The replay of this stage is too large to be saved!\n(It would exceed %s KB.)"},
    {eOwnText::kReplaySaveFailed, "リプレイファイル %s の保存に失敗しました！", "The replay file %s could not be saved!"},
    {eOwnText::kReplayLoadFailed, "リプレイファイル %s の読み込みに失敗しました！", "The replay file %s could not be read!"},
    {eOwnText::kReplayTooNew,
     "リプレイファイル %s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。",
     "The replay file %s could not be read!\nA file of a newer version than this software cannot be used."},
    {eOwnText::kReplayLayout, "リプレイの記録の形式が違います", "the replay record is not laid out as a replay"},
    {eOwnText::kReplayCutShort, "入力の記録が途中で切れています", "the input record is cut short"},
    {eOwnText::kReplayCountsDiffer, "入力の値と長さの数が合いません", "the counts of input values and of their lengths differ"},
    {eOwnText::kReplayCountPastEnd, "入力の数がファイルの大きさを超えています", "an input count is larger than the file"},
    {eOwnText::kReplayProgressCutShort, "進行状況の記録が途中で切れています", "the progress record is cut short"},
    {eOwnText::kReplayNoHero, "主人公が配置されていません", "no hero is placed on the stage"},
    {eOwnText::kReportLogNotCreated, "%s を作成できません！\nゲームのフォルダーに書き込めないため、ゲームを始められません。",
     "%s cannot be created!\nThe game cannot start, as its folder cannot be written."},
    {eOwnText::kPaletteUnreadable, "%s の読み込みに失敗しました！\nパレットを読み込めません。",
     "%s could not be read!\nThe palette cannot be loaded."},
    {eOwnText::kTransparentUnreadable, "%s の読み込みに失敗しました！\n透過色を設定できません。",
     "%s could not be read!\nThe transparent colour cannot be set."},
    {eOwnText::kDigitStrips, "フォントの数字の画像を作成できません！", "The digit pictures of the fonts cannot be made!"},
    {eOwnText::kGameThread, "ゲームスレッドを開始できません！", "The game thread cannot be started!"},
    {eOwnText::kCodeTooLong, "コードが長すぎます！(%s文字)", "The code is too long! (%s characters)"},
    {eOwnText::kCodeTooDeep, "括弧が深すぎます！", "The brackets are nested too deep!"},
    {eOwnText::kSaveWriteFailed, "セーブデータ %s に書き込めませんでした！", "The save data %s could not be written!"},
    {eOwnText::kSaveReadFailed, "セーブデータ %s が読み込めません！", "The save data %s cannot be read!"},
};

}  // namespace

const char* OwnText(eOwnText text) {
  // The host's language is asked on every call, not kept between calls.
  const bool japanese = HostSpeaksJapanese();
  for (const cOwnTextPair& pair : kTexts)
    if (pair.id == text) return japanese ? pair.japanese : pair.english;
  // Reached only for an id missing from the table; the filling form then returns "".
  return "";
}

std::string OwnText(eOwnText text, const std::vector<std::string>& values) {
  // Filled by hand rather than by printf: the pattern is data here, and a value holding
  // "%" must stay as it is.
  const std::string pattern = OwnText(text);
  std::string out;
  // Each "%s" takes the next value; any values beyond the number of marks are dropped.
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Example: "The replay file %s could not be saved!" with {"a.rpy"} gives "The replay file
    // a.rpy could not be saved!". A "%" at the very end, or before any other letter, is copied
    // unchanged.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      if (value != values.end()) out += *value++;
      // Steps over the 's' so it is not copied after the value.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
