-- The names of the hints of this group. No hints in the demo set yet.
HintList = {
}
