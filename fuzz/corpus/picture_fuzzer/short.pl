abcdefghijklmnop
ponm
