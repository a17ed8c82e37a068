#pragma once
// The free-coins offer: a reward video pays a fixed amount, then the offer
// rests for a countdown.
namespace home {

constexpr int kFreeCoinsReward = 1000;

// The popup's texts.
inline constexpr char kOfferMessage[] = "Watch a reward ads to get Free 1K Coins!";
inline constexpr char kRestMessage[] = "Preparing Next Free Coins...";
inline constexpr char kWatchNow[] = "Watch Now";

// The watch button's tag: only an active button starts a video.
constexpr int kWatchActive = 10;
constexpr int kWatchInactive = 0;

// What the per-frame poll does with the ad mediator's reward state: 1 the
// video was watched to the end, 2 it could not be shown or was closed early,
// anything else (0 while it runs) keeps polling.
enum class RewardPoll { Waiting, Credit, Failed };
constexpr RewardPoll ReadRewardState(int rewardAdState) {
  return rewardAdState == 1 ? RewardPoll::Credit : (rewardAdState == 2 ? RewardPoll::Failed : RewardPoll::Waiting);
}

}  // namespace home
