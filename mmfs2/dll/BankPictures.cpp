/*
 * Keeps decoded pictures in one process-wide map keyed by application identifier and image handle,
 * so two applications can use the same handle for different pictures. Pictures are moved in after
 * a size check. A lookup answers a pointer into the map, which must not be used once that entry is
 * removed or cleared.
 */
#include "BankPictures.h"

#include <map>
#include <utility>

namespace mmfs2 {

namespace {

using Key = std::pair<uint32_t, uint32_t>;

std::map<Key, BankPicture>& Bank() {
    static std::map<Key, BankPicture> bank;
    return bank;
}

}  // namespace

const BankPicture* FindBankPicture(uint32_t applicationId, uint32_t image) {
    auto it = Bank().find(Key{applicationId, image});
    return it == Bank().end() ? nullptr : &it->second;
}

bool AddBankPicture(uint32_t applicationId, uint32_t image, BankPicture picture) {
    // The word count must match the size exactly: 4 by 3 needs 12 words.
    if (image == 0 || picture.width <= 0 || picture.height <= 0 ||
        picture.words.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return false;
    }
    Bank()[Key{applicationId, image}] = std::move(picture);
    return true;
}

bool RemoveBankPicture(uint32_t applicationId, uint32_t image) {
    return Bank().erase(Key{applicationId, image}) > 0;
}

void ClearBank(uint32_t applicationId) {
    auto& bank = Bank();
    for (auto it = bank.begin(); it != bank.end();) {
        // erase answers the entry after the removed one, so the walk goes on.
        it = it->first.first == applicationId ? bank.erase(it) : std::next(it);
    }
}

int BankCount(uint32_t applicationId) {
    int n = 0;
    for (const auto& entry : Bank()) n += entry.first.first == applicationId ? 1 : 0;
    return n;
}

}  // namespace mmfs2
