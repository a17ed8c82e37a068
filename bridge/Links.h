#pragma once
// The three links the game sends the player out with, built from the places in
// the settings. The paths, the query key, the package identifier, the product
// name and the mail's texts are fixed; only the store's address, the studio's
// name and the mailbox come from outside, and each is checked so that it can
// fill its slot and nothing else: an unusable one gives "" (no link).
//
//   GamePageLink("https://play.google.com")
//     -> "https://play.google.com/store/apps/details?id=org.marigold.reels"
//   DeveloperPageLink("https://play.google.com", "Marigold Studio")
//     -> "https://play.google.com/store/apps/developer?id=Marigold%20Studio"
//   SupportMailLink("help@example.com")
//     -> "mailto:to=help@example.com?cc=&subject=Marigold Reels Review &body=Write us your valuable review"
//
// The mail link keeps its given form, unencoded spaces included: the mail
// applications the game was made for read it that way.
#include <string>

constexpr char kPackageIdentifier[] = "org.marigold.reels";
constexpr char kProductName[] = "Marigold Reels";

// The store's page of the game.
std::string GamePageLink(const std::string& storeHost);
// The store's page of the studio; the name is percent-encoded into the query.
std::string DeveloperPageLink(const std::string& storeHost, const std::string& developerName);
// The support mail.
std::string SupportMailLink(const std::string& mailbox);

// The store's address without a trailing "/", or "" when it is not an http(s)
// address of a host (and optional port) alone: no path, query, user or space.
std::string UsableStoreHost(const std::string& storeHost);
// True for a plain address "local@domain" (at most 254 bytes) of letters, digits and ". _ + -"
// (domain: letters, digits, ". -"): nothing that could start a query or a
// header of the mail link.
bool IsUsableMailbox(const std::string& mailbox);
// Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(const std::string& text);
