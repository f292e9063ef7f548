/*
 * Streams a song's merged image through the Windows MIDI stream API. Open starts a callback
 * thread, opens the stream (which starts paused), sets its time division and queues the first
 * buffer; Play restarts the stream and queues the second. FillBuffer turns image events into
 * 12-byte stream events until a buffer is full, and flags the buffer's last event for a callback.
 * For each callback, the callback thread calls HandleCallback, which refills the freed buffer or,
 * at the end marker, rewinds and replays when looping. m_Lock guards the position, carry and state
 * that the main thread and the callback thread share, and cMidiList replaces all its players on
 * each Play.
 */
#include "media/sound/midi.h"

#include <cstring>

#include "app/checked_access.h"
#include "app/path_helpers.h"
#include "app/report_log.h"

namespace {

constexpr DWORD kEndMarkerBytes = 0x002FFF;  // FF, 2F, 00 from the lowest byte up

// Writes one 12-byte stream event at byte offset `fill`: the delta, a zero stream id, then the
// event word. Callers check for room first.
void WriteEvent(MIDIHDR* hdr, DWORD fill, DWORD delta, DWORD event) {
  const DWORD words[3] = {delta, 0, event};
  std::memcpy(hdr->lpData + fill, words, sizeof words);
}

}  // namespace

cMidi::cMidi(const char* path) : cMidiFile(path) {
  if (HasImage()) Open();
}

cMidi::~cMidi() {
  if (!HasImage()) return;
  // The callback thread ends before anything it uses goes.
  m_Callbacks.Quit();
  m_Thread.Join();
  // No stream means Open failed, so only the thread had to be stopped.
  if (m_hStream == nullptr) return;
  // Reset hands back the queued headers first, because a header still in the queue cannot be
  // unprepared.
  LogStreamError("Reset", midiOutReset(m_hStream));
  for (int i = 0; i < m_nBufNum; ++i) LogStreamError("Unprepare", midiOutUnprepareHeader(m_hStream, &m_pHdr[i], sizeof(MIDIHDR)));
  LogStreamError("Close", midiStreamClose(m_hStream));
  m_hStream = nullptr;
}

void cMidi::LogStreamError(const char* what, MMRESULT result) {
  if (result == MMSYSERR_NOERROR) return;
  char text[256];
  midiOutGetErrorTextA(result, text, sizeof text);
  WriteReportEC("Midi %s %s %s", m_strFile.c_str(), what, text);
}

void cMidi::Open() {
  m_nBuf = 0;
  // With two buffers, one plays while the callback thread fills the other. dwUser holds each
  // header's index.
  m_nBufNum = 2;
  m_nBufSize = 24000;
  m_pHdr.reset(new MIDIHDR[m_nBufNum]);
  for (int i = 0; i < m_nBufNum; ++i) {
    m_vBuffers.emplace_back(new BYTE[m_nBufSize]());
    m_pHdr[i].lpData = m_vBuffers.back().get();
    m_pHdr[i].dwBufferLength = m_nBufSize;
    m_pHdr[i].dwUser = static_cast<std::uintptr_t>(i);
  }
  // The thread is already waiting before the stream exists and can raise callbacks.
  m_Thread.Start([this] { CallbackThreadProc(); });

  // -1 asks for the MIDI mapper.
  UINT device = static_cast<UINT>(-1);
  MMRESULT result = midiStreamOpen(&m_hStream, &device, 1, &m_Callbacks, ProgramsOfSong());
  if (result != MMSYSERR_NOERROR) {
    LogStreamError("Open", result);
    const std::string why = MidiStreamOpenFailure();
    if (!why.empty()) WriteReportText(why.c_str());
    m_hStream = nullptr;
    return;
  }
  BYTE property[8];
  const DWORD size = sizeof property;
  // The time division comes from header bytes 12 and 13, which Encode wrote big-endian: 01 E0
  // gives 480 ticks per quarter note. The property block is its size, 8, followed by that value.
  const DWORD division = static_cast<DWORD>(m_Image[12] << 8 | m_Image[13]);
  std::memcpy(property, &size, 4);
  std::memcpy(property + 4, &division, 4);
  LogStreamError("Property", midiStreamProperty(m_hStream, property, MIDIPROP_SET | MIDIPROP_TIMEDIV));
  // The stream opens paused, so this first buffer waits in the queue until PlayLocked restarts it.
  std::lock_guard<std::mutex> lock(m_Lock);
  m_nPos = kMidiImageHead;
  m_nCarryDelta = 0;
  m_nPlayState = MIDISTATE_STOP;
  QueueBuffer();
}

void cMidi::CallbackThreadProc() {
  cMidiPosition position;
  // Wait returns false once the destructor calls Quit. MarkHandled runs after the handling, so
  // CallbacksDrained turns true only when its effects are done.
  while (m_Callbacks.Wait(&position)) {
    HandleCallback(position);
    m_Callbacks.MarkHandled();
  }
}

void cMidi::HandleCallback(const cMidiPosition& position) {
  std::lock_guard<std::mutex> lock(m_Lock);
  // A callback of a run that was stopped since (the main thread stopped or restarted the
  // song) must not act on the new run.
  if (!midiStreamIsCurrent(m_hStream, position.nEpoch)) return;
  // A callback whose low three bytes are FF 2F 00 is taken as the end marker. Any other callback
  // comes from a buffer's last event, and the buffer it freed is refilled.
  if ((position.dwEvent & 0xFFFFFF) == kEndMarkerBytes) {
    // StopLocked resets the state, so whether the song was playing is read first; a paused song is
    // not restarted.
    const bool playing = m_nPlayState == MIDISTATE_PLAY;
    StopLocked(0);
    if (m_bLoop && playing) PlayLocked(1);
    return;
  }
  QueueBuffer();
}

void cMidi::Play(int loop) {
  std::lock_guard<std::mutex> lock(m_Lock);
  PlayLocked(loop);
}

void cMidi::Stop(int pause) {
  std::lock_guard<std::mutex> lock(m_Lock);
  StopLocked(pause);
}

int cMidi::PlayState() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_nPlayState;
}

DWORD cMidi::Position() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_nPos;
}

void cMidi::PlayLocked(int loop) {
  if (!HasImage() || m_hStream == nullptr) return;
  // The loop setting is taken even when the song is already playing.
  m_bLoop = loop;
  if (m_nPlayState == MIDISTATE_PLAY) return;
  LogStreamError("Restart", midiStreamRestart(m_hStream));
  // A stop (or Open) has already queued one buffer from the start, so coming from a stop this
  // queues the next one too; a pause left both buffers queued.
  const bool wasStopped = m_nPlayState == MIDISTATE_STOP;
  m_nPlayState = MIDISTATE_PLAY;
  if (wasStopped) QueueBuffer();
}

void cMidi::StopLocked(int pause) {
  if (!HasImage() || m_hStream == nullptr) return;
  if (pause) {
    if (m_nPlayState != MIDISTATE_PLAY) return;
    LogStreamError("Pause", midiStreamPause(m_hStream));
    m_nPlayState = MIDISTATE_PAUSE;
    return;
  }
  // midiStreamStop hands back the queued buffers. The song then rewinds and its first buffer is
  // queued at once, ready for the next restart.
  LogStreamError("Stop", midiStreamStop(m_hStream));
  m_nPlayState = MIDISTATE_STOP;
  m_nPos = kMidiImageHead;
  m_nCarryDelta = 0;
  QueueBuffer();
}

void cMidi::QueueBuffer() {
  // Nothing is queued at the end of the image, or while the next header in turn is still in the
  // stream, which means both buffers are out.
  if (m_hStream == nullptr || m_nPos >= m_Image.size()) return;
  MIDIHDR* hdr = &m_pHdr[m_nBuf];
  if (hdr->dwFlags.load(std::memory_order_acquire) & MHDR_INQUEUE) return;
  // The position advances by every image byte the buffer stands for, skipped events included.
  m_nPos += FillBuffer(m_nPos, hdr);
  LogStreamError("Prepare", midiOutPrepareHeader(m_hStream, hdr, sizeof(MIDIHDR)));
  LogStreamError("Out", midiStreamOut(m_hStream, hdr, sizeof(MIDIHDR)));
  m_nBuf = (m_nBuf + 1) % m_nBufNum;
}

DWORD cMidi::EventSizeAt(DWORD position) const {
  const BYTE* p = m_Image.data() + position;
  const BYTE* end = m_Image.data() + m_Image.size();
  if (p >= end) return 0;
  const BYTE status = *p;
  DWORD size = 0;
  // Sizes include the status byte: C0-DF carry one data byte and other channel statuses two. The
  // image repeats every status, so running status never appears here.
  if (status >= 0xC0 && status <= 0xDF) {
    size = 2;
  } else if (status < 0xF0) {
    size = 3;
  } else if (status == 0xF0 || status == 0xF7) {
    int c = 0;
    const DWORD n = ReadVarLen(p + 1, end, &c);
    if (c == 0) return 0;
    size = 1 + static_cast<DWORD>(c) + n;
  } else {
    // A meta event is FF, type, length, data: FF 51 03 tt tt tt gives 2 + 1 + 3 = 6.
    int c = 0;
    if (p + 1 >= end) return 0;
    const DWORD n = ReadVarLen(p + 2, end, &c);
    if (c == 0) return 0;
    size = 2 + static_cast<DWORD>(c) + n;
  }
  return size <= static_cast<DWORD>(end - p) ? size : 0;
}

cMidiPrograms cMidi::ProgramsOfSong() const {
  cMidiPrograms programs;
  const BYTE* image = m_Image.data();
  const DWORD end = static_cast<DWORD>(m_Image.size());
  DWORD position = kMidiImageHead;
  while (position < end) {
    int n = 0;
    ReadVarLen(image + position, image + end, &n);
    const DWORD at = position + static_cast<DWORD>(n);
    const DWORD size = n != 0 ? EventSizeAt(at) : 0;
    if (size == 0) break;  // where the song ends for FillBuffer too
    // For a program change, the low seven bits of its data byte are the program.
    if ((image[at] & 0xF0) == 0xC0) programs.set(image[at + 1] & 0x7F);
    position = at + size;
  }
  return programs;
}

DWORD cMidi::PutShortEvent(DWORD delta, const BYTE* event, MIDIHDR* hdr, DWORD* fill) {
  if (*fill + kMidiEventHeadBytes > m_nBufSize) return 0;
  const BYTE status = event[0];
  const bool twoBytes = status >= 0xC0 && status <= 0xDF;
  // The status goes in the low byte, then the data bytes: 90 3C 64 packs as 0x00643C90, with
  // MEVT_SHORTMSG in the top byte.
  DWORD word = status | static_cast<DWORD>(event[1]) << 8;
  if (!twoBytes) word |= static_cast<DWORD>(event[2]) << 16;
  WriteEvent(hdr, *fill, delta, (static_cast<DWORD>(MEVT_SHORTMSG) << 24) | word);
  *fill += kMidiEventHeadBytes;
  return twoBytes ? 2 : 3;
}

DWORD cMidi::PutMetaEvent(DWORD delta, const BYTE* event, MIDIHDR* hdr, DWORD* fill) {
  const DWORD size = EventSizeAt(static_cast<DWORD>(event - m_Image.data()));
  // Only the tempo event (FF 51 03) is sent, as MEVT_TEMPO with its 24-bit microseconds per
  // quarter note; 07 A1 20 is 500000. Other meta events write nothing, so FillBuffer sees fill
  // unchanged and carries their delta forward.
  if (event[1] == 0x51 && event[2] == 3) {
    if (*fill + kMidiEventHeadBytes > m_nBufSize) return 0;
    const DWORD tempo = static_cast<DWORD>(event[3]) << 16 | static_cast<DWORD>(event[4]) << 8 | event[5];
    WriteEvent(hdr, *fill, delta, (static_cast<DWORD>(MEVT_TEMPO) << 24) | tempo);
    *fill += kMidiEventHeadBytes;
  }
  // Other meta events are consumed and not sent.
  return size;
}

DWORD cMidi::PutLongEvent(DWORD delta, const BYTE* event, MIDIHDR* hdr, DWORD* fill) {
  int c = 0;
  const DWORD n = ReadVarLen(event + 1, m_Image.data() + m_Image.size(), &c);
  // The length counts the status byte and the data but not the length bytes, which are dropped.
  // The parameters are padded to whole DWORDs: F0 plus 5 bytes is 6, padded to 8, making 20 bytes
  // in all.
  const DWORD length = n + 1;
  const DWORD params = (length + 3u) & ~3u;
  // The sum is taken in 64 bits so that a huge length cannot wrap around the check.
  if (static_cast<std::uint64_t>(*fill) + kMidiEventHeadBytes + params > m_nBufSize) return 0;
  WriteEvent(hdr, *fill, delta, MEVT_F_LONG | length);
  BYTE* out = hdr->lpData + *fill + kMidiEventHeadBytes;
  out[0] = event[0];
  std::memcpy(out + 1, event + 1 + c, n);
  *fill += kMidiEventHeadBytes + params;
  return 1 + static_cast<DWORD>(c) + n;
}

DWORD cMidi::PutEndEvent(DWORD delta, MIDIHDR* hdr, DWORD* fill) {
  if (*fill + kMidiEventHeadBytes > m_nBufSize) return 0;
  // MIDIEVT_END is a short message with the callback flag already set. The 3 returned is the FF 2F
  // 00 that Encode wrote.
  WriteEvent(hdr, *fill, delta, MIDIEVT_END);
  *fill += kMidiEventHeadBytes;
  return 3;
}

DWORD cMidi::FillBuffer(DWORD position, MIDIHDR* hdr) {
  std::memset(hdr->lpData, 0, m_nBufSize);
  const DWORD start = position;
  const DWORD end = static_cast<DWORD>(m_Image.size());
  DWORD fill = 0;
  bool wroteAny = false;
  DWORD lastEvent = 0;
  while (position < end) {
    int n = 0;
    const DWORD delta = ReadVarLen(m_Image.data() + position, m_Image.data() + end, &n);
    const DWORD at = position + static_cast<DWORD>(n);
    const DWORD size = n != 0 ? EventSizeAt(at) : 0;
    if (size == 0) {
      // The image is made by the reader and never malformed; should it be, the song
      // ends here rather than reading outside it.
      position = end;
      break;
    }
    // The owed delta is added to this event's own: an unsent meta event of 40 ticks followed by a
    // note of 20 sends the note at 60.
    const DWORD total = delta + m_nCarryDelta;
    const BYTE* event = m_Image.data() + at;
    const DWORD before = fill;
    // Encode sorts the single end marker last, so the loop stops after writing it.
    const bool isEnd = event[0] == 0xFF && event[1] == 0x2F;
    DWORD consumed;
    if (isEnd)
      consumed = PutEndEvent(total, hdr, &fill);
    else if (event[0] == 0xF0 || event[0] == 0xF7)
      consumed = PutLongEvent(total, event, hdr, &fill);
    else if (event[0] == 0xFF)
      consumed = PutMetaEvent(total, event, hdr, &fill);
    else
      consumed = PutShortEvent(total, event, hdr, &fill);

    if (consumed == 0) {
      if (!wroteAny) {
        // Larger than a whole buffer: it can never be sent. Skip it and keep its delta
        // for the next event, so the buffer still ends with an event to flag.
        WriteReportEC("Midi %s Fill バッファに収まらないイベント(%u bytes)を飛ばしました", m_strFile.c_str(),
                      static_cast<unsigned>(size));
        m_nCarryDelta = total;
        position = at + size;
        continue;
      }
      break;  // the event starts the next buffer, with its carry
    }
    position = at + consumed;
    if (fill == before) {
      m_nCarryDelta = total;  // not sent: its delta goes to the next event sent
      continue;
    }
    m_nCarryDelta = 0;
    wroteAny = true;
    // Records this event's offset so the callback flag can be set on it.
    lastEvent = before;
    if (isEnd) break;
  }
  // The last event written carries the callback flag (the end marker has it already).
  if (wroteAny) {
    DWORD word;
    // Offset 8 is the event word, which follows the delta and the stream id.
    std::memcpy(&word, hdr->lpData + lastEvent + 8, 4);
    word |= MEVT_F_CALLBACK;
    std::memcpy(hdr->lpData + lastEvent + 8, &word, 4);
  }
  // Clearing the flags drops the done and queued bits left from the last run. The release store
  // pairs with the acquire load in QueueBuffer.
  hdr->dwFlags.store(0, std::memory_order_release);
  hdr->lpNext = nullptr;
  hdr->reserved = 0;
  hdr->dwOffset = 0;
  for (auto& r : hdr->dwReserved) r = 0;
  // Only the bytes written are played, which is 0 when every event was skipped.
  hdr->dwBytesRecorded = fill;
  return position - start;
}

int cMidiList::Play(int channel, const char* path, int loop) {
  // Every player is paused and deleted before anything is checked, so even a call that fails
  // leaves all channels silent and empty.
  for (cMidi* player : m_vPlayer)
    if (player != nullptr) player->Stop(1);
  for (cMidi*& player : m_vPlayer) {
    delete player;
    player = nullptr;
  }
  char ext[MAX_PATH] = "";
  // Only a lowercase mid extension passes; cBgm::SetFile asks ChangeExt for a lowercase extension.
  if (path == nullptr || !GetExt(ext, path) || std::strcmp(ext, "mid") != 0) return 0;
  if (channel < 0 || static_cast<std::size_t>(channel) >= m_vPlayer.size()) {
    ReportCheckedAccessFailure('V', channel, m_vPlayer.size(), sizeof(cMidi*));
    return 0;
  }
  cMidi* player = new cMidi(path);
  m_vPlayer[static_cast<std::size_t>(channel)] = player;
  // Without an image, or without a stream to play it on, nothing plays.
  if (!player->HasImage() || player->m_hStream == nullptr) return 0;
  player->Play(loop);
  return 1;
}

void cMidiList::Stop(int pause) {
  for (cMidi* player : m_vPlayer)
    if (player != nullptr) player->Stop(pause);
}

void cMidiList::Resize(int count) {
  Clear();
  // A negative count gives an empty list.
  m_vPlayer.assign(static_cast<std::size_t>(count > 0 ? count : 0), nullptr);
}

void cMidiList::Clear() {
  for (cMidi*& player : m_vPlayer) {
    delete player;
    player = nullptr;
  }
  m_vPlayer.clear();
}

cMidi* cMidiList::Player(int channel) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= m_vPlayer.size()) return nullptr;
  return m_vPlayer[static_cast<std::size_t>(channel)];
}
