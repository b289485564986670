#pragma once
// The store links the game opens. These are settings: change them here for another store listing.
namespace quillane::links {

inline constexpr const char* kGamePackageId = "com.quillane.game";
inline constexpr const char* kDeveloperNumber = "7305814269015537284";  // 19 digits
inline constexpr const char* kDeveloperName = "Quillane Games";
inline constexpr const char* kStoreWeb = "https://play.google.com";
inline constexpr const char* kPromoPackages[4] = {"com.quillane.tiles", "com.quillane.stack",
                                                  "com.quillane.drift", "com.quillane.hop"};

}  // namespace quillane::links
