package org.marigold.reels;

import org.marigold.reels.test.Calls;

/**
 * Test double of an older host activity: getUniqueID, isConnected, checkAPP and
 * showAdmobRewardAd are missing, sharePhoto has another descriptor, and
 * showAdmobInterstitial throws.
 */
public final class AppActivity {
    public static volatile String uniqueId = "never-asked";
    public static volatile boolean connected = true;
    public static volatile boolean interstitialShown = true;
    public static volatile boolean rewardShown = true;

    private AppActivity() {}

    public static void showExitPop() { Calls.add("showExitPop"); }
    public static void showLoadingBar() { Calls.add("showLoadingBar"); }
    public static void sharePhoto(CharSequence text) { Calls.add("sharePhoto(CharSequence):" + text); }
    public static void showNetworkErrorMessage() { Calls.add("showNetworkErrorMessage"); }
    public static boolean showAdmobInterstitial() {
        Calls.add("showAdmobInterstitial");
        throw new IllegalStateException("no ad activity");
    }
    public static void ShowAdmobBannerAdShow() { Calls.add("ShowAdmobBannerAdShow"); }
    public static void HideAdmobBannerAdShow() { Calls.add("HideAdmobBannerAdShow"); }

    public static native void saveShareCallback();
    public static native void volumeOff();
    public static native void volumeOn();
}
