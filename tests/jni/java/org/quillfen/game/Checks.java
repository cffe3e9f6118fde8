package org.quillfen.game;

// The harness's verdicts: one line per check, and the totals that decide the exit status.
final class Checks {
    private static int passed = 0;
    private static int failed = 0;

    private Checks() {}

    static synchronized void check(String what, Object expected, Object actual) {
        if (expected.equals(actual)) {
            ++passed;
            System.out.println("ok    " + what);
        } else {
            ++failed;
            System.out.println("FAIL  " + what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    static synchronized boolean allPassed() {
        System.out.println(passed + " passed, " + failed + " failed");
        return failed == 0;
    }
}
