package org.marigold.reels;

import org.marigold.reels.test.Calls;

/** Test double of the host activity with every static method the game calls. */
public final class AppActivity {
    public static volatile String uniqueId = "java-device-1";
    public static volatile boolean connected = true;
    public static volatile boolean interstitialShown = true;
    public static volatile boolean rewardShown = false;

    private AppActivity() {}

    public static String getUniqueID() { Calls.add("getUniqueID"); return uniqueId; }
    public static boolean isConnected() { Calls.add("isConnected"); return connected; }
    public static void showExitPop() { Calls.add("showExitPop"); }
    public static void showLoadingBar() { Calls.add("showLoadingBar"); }
    public static void sharePhoto(String text) { Calls.add("sharePhoto:" + text); }
    public static void showNetworkErrorMessage() { Calls.add("showNetworkErrorMessage"); }
    public static void checkAPP() { Calls.add("checkAPP"); }
    public static boolean showAdmobInterstitial() { Calls.add("showAdmobInterstitial"); return interstitialShown; }
    public static boolean showAdmobRewardAd() { Calls.add("showAdmobRewardAd"); return rewardShown; }
    public static void ShowAdmobBannerAdShow() { Calls.add("ShowAdmobBannerAdShow"); }
    public static void HideAdmobBannerAdShow() { Calls.add("HideAdmobBannerAdShow"); }

    public static native void saveShareCallback();
    public static native void volumeOff();
    public static native void volumeOn();
}
