#include "platform/file_browser.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/cp932.h"
#include "platform/current_directory.h"
#include "platform/dialog_script.h"
#include "platform/directory_cache.h"
#include "platform/host_files.h"
#include "platform/host_texts.h"
#include "platform/modal_host.h"
#include "platform/program_path.h"
#include "platform/unpacked_names.h"
#include "platform/utf8.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Wildcard match, "*" any run and "?" one byte, ASCII letters without regard to case.
bool Match(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool Exists(const std::string& hostPath, bool* isDirectory = nullptr) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;
  if (isDirectory != nullptr) *isDirectory = S_ISDIR(info.st_mode);
  return true;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lexically normal absolute form: "." and ".." taken out, no doubled "/".
std::string Normalise(const std::string& absolute) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= absolute.size()) {
    std::size_t slash = absolute.find('/', pos);
    if (slash == std::string::npos) slash = absolute.size();
    const std::string part = absolute.substr(pos, slash - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// The file a name typed (or shown) in the box stands for in its folder: the name itself
// when it is there, else the name on disk the game's own lookup finds for it (another
// case, or the form an unpacker wrote a name from a Windows archive in), else the name as
// typed. The box shows names as the game names them, so a name taken from the list
// comes back here in that spelling.
std::string OnDiskPath(const std::string& path) {
  if (Exists(path)) return path;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  const std::string base = path.substr(slash + 1);
  std::string cp932;
  if (base.empty() || !Utf8ToCp932(base, cp932)) return path;
  const auto listing = tovrel_platform::GetDirectoryListing(slash == 0 ? "/" : path.substr(0, slash));
  if (listing == nullptr) return path;
  const std::optional<std::string> found = listing->Match(cp932, base);
  return found ? path.substr(0, slash + 1) + *found : path;
}

int OverwriteQuestion(const std::string& hostPath, const std::string& title) {
  const std::string text = HostTextCp932(eHostText::kReplaceQuestion, Utf8ToCp932(BaseName(hostPath)));
  return MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_YESNO) == IDYES ? 1 : 0;
}

const FileBrowserRequest* g_pAsking = nullptr;
int AskOverwrite(const std::string& hostPath) {
  return OverwriteQuestion(hostPath, g_pAsking != nullptr ? g_pAsking->title : std::string());
}

int RunScripted(cDialogScript& script, const FileBrowserRequest& request, FileBrowserResult& result) {
  script.fileBoxes.push_back(request);
  FileBoxAnswer answer;
  if (!script.TakeFileBox(answer)) {
    tovrel_platform::SetHostError("file box: no scripted answer");
    return 0;
  }
  if (!answer.bConfirm || answer.names.empty()) return 0;
  std::string folder = answer.folder;
  if (folder.empty()) folder = request.initialDir.empty() ? tovrel_platform::CurrentHostDirectory() : HostPath(request.initialDir);
  // A start folder relative to the game folder, as the on-screen browser takes it.
  if (folder.front() != '/') folder = tovrel_platform::CurrentHostDirectory() + "/" + folder;
  std::string error;
  g_pAsking = &request;
  for (const std::string& name : answer.names) {
    const std::string path = ResolveTypedFileName(request, folder, name, &AskOverwrite, error);
    if (path.empty()) {
      g_pAsking = nullptr;
      // What the browser shows in its status line; the person would pick again.
      tovrel_platform::SetHostError(Cp932ToUtf8(error));
      if (!error.empty()) MessageBoxA(GetActiveWindow(), error.c_str(), request.title.c_str(), MB_OK);
      result.hostPaths.clear();
      return 0;
    }
    result.hostPaths.push_back(path);
    if (!request.bMultiSelect) break;
  }
  g_pAsking = nullptr;
  return 1;
}

}  // namespace

std::string FileBrowserStartFolder(const FileBrowserRequest& request) {
  const std::string game = tovrel_platform::CurrentHostDirectory();
  std::string folder = request.initialDir.empty() ? game : HostPath(request.initialDir);
  if (!folder.empty() && folder.front() != '/') folder = game + "/" + folder;
  bool isDirectory = false;
  if (!Exists(folder, &isDirectory) || !isDirectory) folder = game;
  // A start folder given with its closing separator ("user_data\rpl4\") is shown without
  // it, so that going up leads to its parent at the first step.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::pair<std::string, std::string>> SplitFileFilter(const char* filter, std::size_t maxBytes) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (filter == nullptr) return pairs;
  std::size_t pos = 0;
  auto next = [&](std::string& out) {
    if (pos >= maxBytes) return false;
    const std::size_t length = strnlen(filter + pos, maxBytes - pos);
    out.assign(filter + pos, length);
    pos += length + 1;
    return length > 0;
  };
  std::string description, patterns;
  while (next(description) && next(patterns)) pairs.emplace_back(description, patterns);
  return pairs;
}

namespace {

bool EndsInTmp(const std::string& text) {
  if (text.size() < 4) return false;
  const char* tail = text.c_str() + text.size() - 4;
  return tail[0] == '.' && Lower(tail[1]) == 't' && Lower(tail[2]) == 'm' && Lower(tail[3]) == 'p';
}

}  // namespace

bool MatchesFilePatterns(const std::string& name, const std::string& patterns) {
  // The system's boxes let "*" run over dots, so "*.rpl4_*" there takes "x.rpl4_811.tmp"
  // too. The player's saves write such a temporary file beside the file they replace, and
  // one whose save was killed stays until the next start: offering it as a replay or stage
  // would open half a file. So a name ending in ".tmp" matches only a pattern that itself
  // ends in ".tmp", and every other name as the system matches it.
  const bool temporary = EndsInTmp(name);
  std::size_t pos = 0;
  while (pos <= patterns.size()) {
    std::size_t semi = patterns.find(';', pos);
    if (semi == std::string::npos) semi = patterns.size();
    std::string pattern = patterns.substr(pos, semi - pos);
    // Spaces around a pattern are not part of it.
    while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    if (!pattern.empty() && (!temporary || EndsInTmp(pattern)) && Match(pattern.c_str(), name.c_str())) return true;
    pos = semi + 1;
  }
  return false;
}

std::string ResolveTypedFileName(const FileBrowserRequest& request, const std::string& folder,
                                 const std::string& typedUtf8, int (*askOverwrite)(const std::string& hostPath),
                                 std::string& error) {
  error.clear();
  std::string name = typedUtf8;
  if (name.empty()) return {};
  std::string path = name.front() == '/' ? name : folder + "/" + name;
  path = OnDiskPath(Normalise(path));
  bool isDirectory = false;
  if (Exists(path, &isDirectory) && isDirectory) {
    error = HostTextCp932(eHostText::kFolderNotChosen, Utf8ToCp932(BaseName(path)));
    return {};
  }
  // The default extension only when the name has none of its own.
  const std::string base = BaseName(path);
  if (!request.defExt.empty() && base.find('.') == std::string::npos)
    path = OnDiskPath(path + "." + Cp932ToUtf8(request.defExt));
  const bool exists = Exists(path);
  if (!request.bSave && request.bMustExist && !exists) {
    error = HostTextCp932(eHostText::kFileNotFound, Utf8ToCp932(BaseName(path)));
    return {};
  }
  if (request.bSave && exists && request.bOverwritePrompt && (askOverwrite == nullptr || askOverwrite(path) == 0))
    return {};
  return path;
}

int HostPathToProgramPath(const std::string& hostPath, std::string& programPath, std::string& error) {
  programPath.clear();
  error.clear();
  const std::string game = tovrel_platform::CurrentHostDirectory();
  std::string absolute = hostPath;
  if (absolute.empty() || absolute.front() != '/') absolute = game + "/" + absolute;
  absolute = Normalise(absolute);
  std::string rest = absolute;
  bool relative = false;
  const std::string gameNormal = Normalise(game);
  if (!game.empty() && gameNormal != "/" && absolute.size() > gameNormal.size() &&
      absolute.compare(0, gameNormal.size(), gameNormal) == 0 && absolute[gameNormal.size()] == '/') {
    rest = absolute.substr(gameNormal.size() + 1);
    relative = true;
  } else if (gameNormal == "/" && absolute.size() > 1) {
    rest = absolute.substr(1);
    relative = true;
  } else {
    rest = absolute.substr(1);
  }
  std::string out = relative ? "" : "\\";
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t slash = rest.find('/', pos);
    if (slash == std::string::npos) slash = rest.size();
    const std::string component = rest.substr(pos, slash - pos);
    pos = slash + 1;
    if (component.empty()) continue;
    // Inside the game, the name as the game names it: a UTF-8 name converted, and a name
    // unpacked from a Windows archive (raw CP932 bytes, or an unpacker's translation of
    // them) as it stood in the archive. The game's own lookup finds the file on disk again
    // by that name. Outside it, the folders are the user's: their names are kept as the
    // host has them (ProgramPathOfHostPath), and HostPath leads back to them.
    std::string converted;
    if (!relative) {
      converted = tovrel_platform::ProgramNameOfHostFolderName(component);
    } else if (!tovrel_platform::ProgramNameOfHostName(component, converted)) {
      if (tovrel_platform::IsValidUtf8(component)) {
        Utf8ToCp932(component, converted);
        error = HostTextCp932(eHostText::kNotInShiftJis, converted);
      } else {
        error = HostTextCp932(eHostText::kUnreadableEncoding);
      }
      return 0;
    }
    // A "\" of the name itself (not a trail byte) would read as a separator on the way back.
    for (std::size_t i = 0; i < converted.size(); ++i) {
      if (IsCp932LeadByte(static_cast<std::uint8_t>(converted[i])) && i + 1 < converted.size()) {
        ++i;
      } else if (converted[i] == '\\') {
        error = HostTextCp932(eHostText::kBackslashInName, converted);
        return 0;
      }
    }
    if (out.size() > (relative ? 0u : 1u)) out += tovrel_platform::ProgramPathSeparatorAfter(out);
    out += converted;
  }
  if (out.size() > static_cast<std::size_t>(MAX_PATH - 1)) {
    error = HostTextCp932(eHostText::kPathTooLong, static_cast<long long>(out.size()));
    return 0;
  }
  programPath = out;
  return 1;
}

std::string ShownFileName(const std::string& hostName) {
  std::string shown;
  std::size_t pos = 0;
  while (pos <= hostName.size()) {
    std::size_t slash = hostName.find('/', pos);
    if (slash == std::string::npos) slash = hostName.size();
    const std::string component = hostName.substr(pos, slash - pos);
    std::string cp932;
    if (tovrel_platform::ProgramNameOfHostName(component, cp932)) {
      shown += Cp932ToUtf8(cp932);
    } else {
      // No CP932 name: UTF-8 as it stands, anything else decoded as far as it goes.
      shown += tovrel_platform::IsValidUtf8(component) ? component : Cp932ToUtf8(component);
    }
    if (slash < hostName.size()) shown += '/';
    pos = slash + 1;
  }
  return shown;
}

namespace {

// A name of the user's own: UTF-8 as it stands; other bytes read as far as they go.
std::string ShownHostName(const std::string& name) {
  return tovrel_platform::IsValidUtf8(name) ? name : Cp932ToUtf8(name);
}

// The game folder, lexically normal; empty when it cannot be had.
std::string GameFolder() {
  const std::string game = tovrel_platform::CurrentHostDirectory();
  return game.empty() ? game : Normalise(game);
}

// The part of `folder` inside the game folder ("" for the game folder itself), or
// nothing when it lies outside.
std::optional<std::string> PartInGame(const std::string& folder, const std::string& game) {
  if (game.empty()) return std::nullopt;
  const std::string normal = Normalise(folder);
  if (normal == game) return std::string();
  const std::string prefix = game == "/" ? game : game + "/";
  if (normal.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return normal.substr(prefix.size());
}

}  // namespace

std::string ShownFolderPath(const std::string& hostFolder) {
  const std::string game = GameFolder();
  const std::optional<std::string> inGame = PartInGame(hostFolder, game);
  std::string shown;
  const std::string& theirs = inGame ? game : hostFolder;
  std::size_t pos = 0;
  while (pos <= theirs.size()) {
    std::size_t slash = theirs.find('/', pos);
    if (slash == std::string::npos) slash = theirs.size();
    shown += ShownHostName(theirs.substr(pos, slash - pos));
    if (slash < theirs.size()) shown += '/';
    pos = slash + 1;
  }
  if (inGame && !inGame->empty()) shown += (shown.empty() || shown.back() != '/' ? "/" : "") + ShownFileName(*inGame);
  return shown;
}

std::string ShownFileNameIn(const std::string& hostFolder, const std::string& name) {
  return PartInGame(hostFolder, GameFolder()) ? ShownFileName(name) : ShownHostName(name);
}

std::string CommandLineStagePath(const std::string& line) {
  const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return line;
  std::string programPath, error;
  return HostPathToProgramPath(line, programPath, error) ? programPath : line;
}

int RunFileBrowser(const FileBrowserRequest& request, FileBrowserResult& result) {
  result.hostPaths.clear();
  tovrel_platform::SetHostError("");
  if (cDialogScript* script = ActiveDialogScript()) return RunScripted(*script, request, result);
  std::string error;
  const int chosen = tovrel_platform::RunFileBrowserOnScreen(request, result, error);
  if (!error.empty()) tovrel_platform::SetHostError(error);
  return chosen;
}
