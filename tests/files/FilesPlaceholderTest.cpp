// Replaced by the tests of the files layer.
