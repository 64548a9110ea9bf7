#!/usr/bin/env bash
# Runs the dialog's expose test on a private Xvfb with openbox; a screenshot of the dialog goes to
# ARTIFACTS.
# Usage: dialog_expose_x11_test.sh TEST_PROGRAM ARTIFACTS
source "$(dirname "$0")/../xvfb/xvfb_session.sh"
mkdir -p "$2"
export KESTREL_SCREENSHOT="$2/expand-to-dialog.png"
start_xvfb
start_window_manager
"$1"
