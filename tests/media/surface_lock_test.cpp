// The lock guard on every back end and depth: which memory a lock yields for each kind of
// surface, that what is written through it shows on the surface, the failures of each back
// end, and that nothing stays locked after a failure or the end of the guard's scope.
#include <gtest/gtest.h>

#include "app/report_log.h"
#include "media/draw/surface_lock.h"
#include "platform/message_box.h"
#include "tests/media/draw_test_util.h"

namespace {

class SurfaceLockTest : public cDisplayTest, public ::testing::WithParamInterface<DisplayConfig> {
 protected:
  void SetUp() override {
    cDisplayTest::SetUp();
    SetECLog(1, "EC_Game.txt");
  }
  cRecordingMessageBoxes m_Boxes;  // the debug boxes of lock failures
};

enum class eTarget { kBack, kBlankVideo, kBlankSystem, kAliasOfBlank, kVirtualBack };

struct LockCase {
  const char* name;
  eTarget target;
  bool bD3DOnly;
};

const LockCase kLockCases[] = {
    {"BackBuffer", eTarget::kBack, false},
    {"BlankVideo", eTarget::kBlankVideo, false},
    {"BlankSystem", eTarget::kBlankSystem, false},
    {"AliasOfBlank", eTarget::kAliasOfBlank, true},
    {"VirtualBackBuffer", eTarget::kVirtualBack, true},
};

// For each kind of surface, target is the record handed to Lock and shows is the record the lock
// must resolve to and whose pixels must change: an alias resolves to its blank, and g_BackBuffer
// resolves to g_VirBackBuffer while the virtual back buffer is on.
TEST_P(SurfaceLockTest, LockYieldsTheSurfacesMemoryAndWritesShow) {
  ASSERT_TRUE(Bring(GetParam()));
  for (const LockCase& c : kLockCases) {
    // Cases marked bD3DOnly are skipped when lpDTCon is null.
    if (c.bD3DOnly && lpDTCon == nullptr) continue;
    SCOPED_TRACE(c.name);
    DDSURFACEDATA blank, alias;
    DDSURFACEDATA* target = &g_BackBuffer;
    DDSURFACEDATA* shows = &g_BackBuffer;  // where the written pixel must appear
    switch (c.target) {
      case eTarget::kBack: break;
      case eTarget::kBlankVideo:
      case eTarget::kBlankSystem:
      case eTarget::kAliasOfBlank: {
        // The system-memory case passes 1 as both memory-type arguments; the video and alias cases
        // pass 0.
        const int mem = c.target == eTarget::kBlankSystem ? 1 : 0;
        ASSERT_TRUE(DDCreateSurface(&blank, 24, 10, 1, mem, mem, 0, 0));
        target = shows = &blank;
        if (c.target == eTarget::kAliasOfBlank) {
          // The alias is created as its own record and only then pointed at blank, so the lock has
          // to follow lpAlias to reach blank's memory.
          ASSERT_TRUE(DDCreateSurface(&alias, 24, 10, 1, 0, 0, 1, 0));
          alias.lpAlias = &blank;
          target = &alias;
        }
        break;
      }
      case eTarget::kVirtualBack:
        DDSetVirtualBackBuffer(1);
        shows = &g_VirBackBuffer;
        break;
    }
    // px is taken before locking so that the lock's pointer and pitch can be compared with the
    // buffer's own bytes.
    cPixelBuffer& px = Pixels(shows);
    {
      // The guard lives in an inner scope, so the check of px below reads the surface after the
      // guard's destructor has run.
      cSurfaceLock lock;
      ASSERT_TRUE(lock.Lock(target));
      EXPECT_EQ(lock.m_lpSD, shows);
      EXPECT_EQ(lock.m_pBits, px.bytes.data());
      EXPECT_EQ(lock.m_nBpp, g_nBpp);
      EXPECT_EQ(lock.m_nBytes, g_nBpp / 8);
      // RowPixels is the row stride in pixels, so multiplying it by the byte width must give the
      // pitch in bytes.
      EXPECT_EQ(lock.RowPixels() * lock.m_nBytes, px.nPitch);
      EXPECT_EQ(lock.m_nWidth, px.nWidth);
      EXPECT_EQ(lock.m_nHeight, px.nHeight);
      // Pixel (3, 2) through the lock's own indexing.
      std::uint8_t* p = lock.Row(2) + 3 * lock.m_nBytes;
      // The bytes 0x41, 0x42, … go to rising addresses, which the loop below reads back as a
      // little-endian value: 0x4241 at 16 bits and 0x44434241 at 32 bits.
      for (int b = 0; b < lock.m_nBytes; ++b) p[b] = static_cast<std::uint8_t>(0x41 + b);
    }
    std::uint32_t want = 0;
    for (int b = 0; b < g_nBpp / 8; ++b) want |= static_cast<std::uint32_t>(0x41 + b) << (8 * b);
    EXPECT_EQ(px.Get(3, 2), want);
    // The virtual back buffer is switched off again so that the following cases lock the real back
    // buffer.
    if (c.target == eTarget::kVirtualBack) DDSetVirtualBackBuffer(0);
    // Both records are released on every pass, even when the case never created them.
    DDReleaseSurface(&alias);
    DDReleaseSurface(&blank);
  }
}

TEST_P(SurfaceLockTest, UnlockOnceThenNothing) {
  ASSERT_TRUE(Bring(GetParam()));
  cSurfaceLock lock;
  // Unlock returns D3D_OK both before any lock and after a second call, so an extra Unlock does
  // nothing.
  EXPECT_EQ(lock.Unlock(), D3D_OK);  // nothing locked yet
  ASSERT_TRUE(lock.Lock(&g_BackBuffer));
  EXPECT_TRUE(lock.IsLocked());
  EXPECT_EQ(lock.Unlock(), D3D_OK);
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_EQ(lock.m_pBits, nullptr);
  EXPECT_EQ(lock.Unlock(), D3D_OK);
}

TEST_P(SurfaceLockTest, FailuresLeaveNothingLocked) {
  ASSERT_TRUE(Bring(GetParam()));
  DDSURFACEDATA empty;
  cSurfaceLock lock;
  EXPECT_FALSE(lock.Lock(nullptr));
  EXPECT_FALSE(lock.Lock(&empty));
  EXPECT_FALSE(lock.IsLocked());

  // A pair whose source cannot be locked leaves the destination unlocked too.
  cSurfaceLock dst, src;
  EXPECT_FALSE(DDLockPair(dst, &g_BackBuffer, src, &empty));
  EXPECT_FALSE(dst.IsLocked());
  EXPECT_FALSE(src.IsLocked());
  // After the failed pair, the same guards can lock a pair again, even with one surface as both
  // destination and source.
  EXPECT_TRUE(DDLockPair(dst, &g_BackBuffer, src, &g_BackBuffer));
}

TEST_P(SurfaceLockTest, LostSurfacesRefuseTheLock) {
  ASSERT_TRUE(Bring(GetParam()));
  DDSURFACEDATA blank;
  ASSERT_TRUE(DDCreateSurface(&blank, 16, 16, 1, 0, 0, 0, 0));
  cSurfaceLock lock;
  // Under Direct3D the loss comes from the device, and the log must name the call that failed;
  // under DirectDraw the surfaces themselves are marked lost.
  if (lpDTCon != nullptr) {
    DDSimulateDeviceLoss(false);
    EXPECT_FALSE(lock.Lock(&blank));
    EXPECT_NE(ReadBytes("EC_Game.txt").find("GetRenderTargetData"), std::string::npos);
    EXPECT_FALSE(lock.Lock(&g_BackBuffer));
  } else {
    DDSimulateSurfaceLoss();
    EXPECT_FALSE(lock.Lock(&blank));
    EXPECT_FALSE(lock.Lock(&g_BackBuffer));
  }
  EXPECT_FALSE(lock.IsLocked());
  DDReleaseSurface(&blank);
}

TEST_P(SurfaceLockTest, ARenderTargetLostWhileLockedReportsTheUnlock) {
  ASSERT_TRUE(Bring(GetParam()));
  if (lpDTCon == nullptr) GTEST_SKIP() << "a Direct3D device only";
  DDSURFACEDATA blank;
  ASSERT_TRUE(DDCreateSurface(&blank, 16, 16, 1, 0, 0, 0, 0));
  cSurfaceLock lock;
  ASSERT_TRUE(lock.Lock(&blank));
  DDSimulateDeviceLoss(true);
  // Losing the device while the lock is held makes Unlock report an error, yet the guard still
  // ends up unlocked.
  EXPECT_NE(lock.Unlock(), D3D_OK);
  EXPECT_FALSE(lock.IsLocked());
  DDReleaseSurface(&blank);
}

// Each instance is named after its configuration's name.
INSTANTIATE_TEST_SUITE_P(AllModes, SurfaceLockTest, ::testing::ValuesIn(kAllConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
