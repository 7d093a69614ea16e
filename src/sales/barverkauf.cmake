# The cash sale at the bar.
