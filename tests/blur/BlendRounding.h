// How the loaded surface library rounds its 50 % blend. The tests compute expected pixels with it,
// so that they hold on any library: ours truncates, the one of tests/othersurface rounds up.
#pragma once

namespace blurtest {

// 1 when the library's mean of two channel values rounds up, 0 when it truncates. Measured once per
// process on two 1 x 1 surfaces; any other answer fails the first test that asks.
int BlendRoundsUp();

// The mean of two channel values as one blend of the loaded library makes it.
inline int LibraryMean(int a, int b) { return (a + b + BlendRoundsUp()) >> 1; }

}  // namespace blurtest
