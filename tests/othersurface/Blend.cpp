#include "Blend.h"

namespace othersurface {

namespace {

Halves g_halves = Halves::Up;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int Channel(int source, int destination, int weight) {
    const int sum = source * weight + destination * (128 - weight);
    const int below = sum >> 7, rest = sum & 127;
    if (rest != 64) return rest > 64 ? below + 1 : below;
    return g_halves == Halves::Up || (below & 1) ? below + 1 : below;
}

}  // namespace

void SelectHalves(Halves halves) { g_halves = halves; }

Halves SelectedHalves() { return g_halves; }

COLORREF Blend(COLORREF s, COLORREF d, int parameter) {
    const int p = Clamp(parameter, 0, 128);
    return RGB(Channel(GetRValue(s), GetRValue(d), p), Channel(GetGValue(s), GetGValue(d), p),
               Channel(GetBValue(s), GetBValue(d), p));
}

}  // namespace othersurface
