#!/usr/bin/env bash
# Runs the dialog's expose test on a private Xvfb with openbox.
# Usage: dialog_expose_x11_test.sh TEST_PROGRAM
source "$(dirname "$0")/../xvfb/xvfb_session.sh"
start_xvfb
start_window_manager
"$1"
