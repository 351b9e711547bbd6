#!/bin/sh
# dunst's menu program for the tests: picks the entry named in PICK (the
# action a user would choose), as dmenu would after a click.
grep -m1 -F -- "$PICK"
