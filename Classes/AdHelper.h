#pragma once

// Direct questions to the advertising part of the Java side.
class AdHelper {
public:
    // False when no Java side is installed or it cannot answer.
    static bool isInterstitialReady();
};
