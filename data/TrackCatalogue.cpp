// The built-in track catalogue: 25 track groups "A" to "Y" and their codes.
#include "data/TrackCatalogue.h"

namespace quarnell {

namespace {
// Pads a row to 24 characters; resize would also cut a longer text, and the longest rows here have
// 23.
std::string row(const char* text) {
    std::string r(text);
    r.resize(24, ' ');
    return r;
}
}  // namespace

const std::array<std::string, 32> TrackCatalogue = {
    row("(A) Tam"),
    row("(B) GGx Fer SRx Sac Fno"),
    row("(C) SAx Dmr LRC LAx"),
    row("(D) Del"),
    row("(E) Cby EmD"),
    row("(F) GPx GPW OTC"),
    row("(G) WOx"),
    row("(H) Ind"),
    row("(I) APx Haw FAN"),
    row("(J) Mth Med"),
    row("(K) CDx Kee TPx ElP KDx"),
    row("(L) FGx LaD"),
    row("(M) Pim Lrl Tim Cnl"),
    row("(N) Pen"),
    row("(O) MVR Tdn BtP PrM"),
    row("(P) Prx"),
    row("(Q) PID FEx"),
    row("(R) OPx RPx WRD FMT"),
    row("(S) Sun TuP Zia Ril SrP"),
    row("(T) LSx Hou Ret"),
    row("(U) DeD EvD"),
    row("(V) CTx"),
    row("(W) Mnr"),
    row("(X) FLx"),
    row("(Y) Bel Aqu Sar"),
};

bool trackSelected(const std::string& tag, const std::string& trackLetters) {
    // A tag of exactly three characters would give an empty code, which find reports at position 0
    // of a row, and for a shorter tag substr would throw.
    if (tag.size() <= 3) return false;  // no track code matches no row
    const std::string_view code = std::string_view(tag).substr(3, 3);
    for (const std::string& r : TrackCatalogue) {
        if (r.empty()) break;
        // r[1] is the group letter between the brackets. Code "Kee" is found in "(K) CDx Kee TPx
        // ElP KDx", so it is selected when trackLetters holds 'K'.
        if (r.find(code) != std::string::npos && trackLetters.find(r[1]) != std::string::npos) return true;
    }
    return false;
}

}  // namespace quarnell
