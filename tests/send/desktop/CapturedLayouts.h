/*
 * Keeps two captured keyboard maps, a US one and a German one, as text constants in one shared
 * line format for tests to read. Both open with the same three header lines, then give one line
 * per key code in rising order, so the two maps can be compared key by key. Key codes are decimal
 * and run from 9 to 255, while masks and symbols are hexadecimal, as the mask 8d and the symbol
 * 1008fe21 show. A code with no symbol has no line, which is why 93 and 97 are absent from both
 * maps.
 */
#pragma once

// Layouts as the X11 keyboard reads them from a server, captured from the private test X server
// (Xvfb's default map "pc+us+inet(evdev)", then `setxkbmap de`): the locked modifiers, the Shift
// and third-level shift keys (mask, key code), and per key with any symbol: key code, the
// modifiers its type looks at, its level rules (modifiers:level) and its symbols by level.
namespace vn::testing_support {

// inline constexpr gives one definition shared by every file that includes this header. The raw
// string starts with a line break right after the opening delimiter, so its text begins with an
// empty line. How to read a key line, using key 10: its type looks only at mask 1, the Shift mask
// named in the header line "modifier 1 50". The rule 1:1 sends Shift to level 1 and the symbol 21;
// with nothing held the first symbol, 31, applies. In each line the symbols number one more than
// the highest level the rules name: key 63 names levels up to 4 and lists five symbols, and key 9
// names none and lists one.
inline constexpr const char* kUsLayout = R"(
locked 0
modifier 1 50
modifier 80 92
key 9 0 | ff1b
key 10 1 1:1 | 31 21
key 11 1 1:1 | 32 40
key 12 1 1:1 | 33 23
key 13 1 1:1 | 34 24
key 14 1 1:1 | 35 25
key 15 1 1:1 | 36 5e
key 16 1 1:1 | 37 26
key 17 1 1:1 | 38 2a
key 18 1 1:1 | 39 28
key 19 1 1:1 | 30 29
key 20 1 1:1 | 2d 5f
key 21 1 1:1 | 3d 2b
key 22 1 1:1 | ff08 ff08
key 23 1 1:1 | ff09 fe20
key 24 3 1:1 2:1 | 71 51
key 25 3 1:1 2:1 | 77 57
key 26 3 1:1 2:1 | 65 45
key 27 3 1:1 2:1 | 72 52
key 28 3 1:1 2:1 | 74 54
key 29 3 1:1 2:1 | 79 59
key 30 3 1:1 2:1 | 75 55
key 31 3 1:1 2:1 | 69 49
key 32 3 1:1 2:1 | 6f 4f
key 33 3 1:1 2:1 | 70 50
key 34 1 1:1 | 5b 7b
key 35 1 1:1 | 5d 7d
key 36 0 | ff0d
key 37 0 | ffe3
key 38 3 1:1 2:1 | 61 41
key 39 3 1:1 2:1 | 73 53
key 40 3 1:1 2:1 | 64 44
key 41 3 1:1 2:1 | 66 46
key 42 3 1:1 2:1 | 67 47
key 43 3 1:1 2:1 | 68 48
key 44 3 1:1 2:1 | 6a 4a
key 45 3 1:1 2:1 | 6b 4b
key 46 3 1:1 2:1 | 6c 4c
key 47 1 1:1 | 3b 3a
key 48 1 1:1 | 27 22
key 49 1 1:1 | 60 7e
key 50 0 | ffe1
key 51 1 1:1 | 5c 7c
key 52 3 1:1 2:1 | 7a 5a
key 53 3 1:1 2:1 | 78 58
key 54 3 1:1 2:1 | 63 43
key 55 3 1:1 2:1 | 76 56
key 56 3 1:1 2:1 | 62 42
key 57 3 1:1 2:1 | 6e 4e
key 58 3 1:1 2:1 | 6d 4d
key 59 1 1:1 | 2c 3c
key 60 1 1:1 | 2e 3e
key 61 1 1:1 | 2f 3f
key 62 0 | ffe2
key 63 8d 1:1 80:2 81:3 c:4 | ffaa ffaa ffaa ffaa 1008fe21
key 64 1 1:1 | ffe9 ffe7
key 65 0 | 20
key 66 0 | ffe5
key 67 8d 1:1 80:2 81:3 c:4 | ffbe ffbe ffbe ffbe 1008fe01
key 68 8d 1:1 80:2 81:3 c:4 | ffbf ffbf ffbf ffbf 1008fe02
key 69 8d 1:1 80:2 81:3 c:4 | ffc0 ffc0 ffc0 ffc0 1008fe03
key 70 8d 1:1 80:2 81:3 c:4 | ffc1 ffc1 ffc1 ffc1 1008fe04
key 71 8d 1:1 80:2 81:3 c:4 | ffc2 ffc2 ffc2 ffc2 1008fe05
key 72 8d 1:1 80:2 81:3 c:4 | ffc3 ffc3 ffc3 ffc3 1008fe06
key 73 8d 1:1 80:2 81:3 c:4 | ffc4 ffc4 ffc4 ffc4 1008fe07
key 74 8d 1:1 80:2 81:3 c:4 | ffc5 ffc5 ffc5 ffc5 1008fe08
key 75 8d 1:1 80:2 81:3 c:4 | ffc6 ffc6 ffc6 ffc6 1008fe09
key 76 8d 1:1 80:2 81:3 c:4 | ffc7 ffc7 ffc7 ffc7 1008fe0a
key 77 0 | ff7f
key 78 0 | ff14
key 79 11 10:1 | ff95 ffb7
key 80 11 10:1 | ff97 ffb8
key 81 11 10:1 | ff9a ffb9
key 82 8d 1:1 80:2 81:3 c:4 | ffad ffad ffad ffad 1008fe23
key 83 11 10:1 | ff96 ffb4
key 84 11 10:1 | ff9d ffb5
key 85 11 10:1 | ff98 ffb6
key 86 8d 1:1 80:2 81:3 c:4 | ffab ffab ffab ffab 1008fe22
key 87 11 10:1 | ff9c ffb1
key 88 11 10:1 | ff99 ffb2
key 89 11 10:1 | ff9b ffb3
key 90 11 10:1 | ff9e ffb0
key 91 11 10:1 | ff9f ffae
key 92 0 | fe03
key 94 81 1:1 80:2 81:3 | 3c 3e 7c a6
key 95 8d 1:1 80:2 81:3 c:4 | ffc8 ffc8 ffc8 ffc8 1008fe0b
key 96 8d 1:1 80:2 81:3 c:4 | ffc9 ffc9 ffc9 ffc9 1008fe0c
key 98 0 | ff26
key 99 0 | ff25
key 100 0 | ff23
key 101 0 | ff27
key 102 0 | ff22
key 104 0 | ff8d
key 105 0 | ffe4
key 106 8d 1:1 80:2 81:3 c:4 | ffaf ffaf ffaf ffaf 1008fe20
key 107 8 8:1 | ff61 ff15
key 108 1 1:1 | ffea ffe8
key 109 0 | ff0a
key 110 0 | ff50
key 111 0 | ff52
key 112 0 | ff55
key 113 0 | ff51
key 114 0 | ff53
key 115 0 | ff57
key 116 0 | ff54
key 117 0 | ff56
key 118 0 | ff63
key 119 0 | ffff
key 121 0 | 1008ff12
key 122 0 | 1008ff11
key 123 0 | 1008ff13
key 124 0 | 1008ff2a
key 125 0 | ffbd
key 126 0 | b1
key 127 4 4:1 | ff13 ff6b
key 128 0 | 1008ff4a
key 129 11 10:1 | ffae ffae
key 130 0 | ff31
key 131 0 | ff34
key 133 0 | ffeb
key 134 0 | ffec
key 135 0 | ff67
key 136 0 | ff69
key 137 0 | ff66
key 138 0 | 1005ff70
key 139 0 | ff65
key 140 0 | 1005ff71
key 141 0 | 1008ff57
key 142 0 | 1008ff6b
key 143 0 | 1008ff6d
key 144 0 | ff68
key 145 0 | 1008ff58
key 146 0 | ff6a
key 147 0 | 1008ff65
key 148 0 | 1008ff1d
key 150 0 | 1008ff2f
key 151 0 | 1008ff2b
key 152 0 | 1008ff5d
key 153 0 | 1008ff7b
key 155 0 | 1008ff8a
key 156 0 | 1008ff41
key 157 0 | 1008ff42
key 158 0 | 1008ff2e
key 159 0 | 1008ff5a
key 160 0 | 1008ff2d
key 161 0 | 1008ff74
key 162 0 | 1008ff7f
key 163 0 | 1008ff19
key 164 0 | 1008ff30
key 165 0 | 1008ff33
key 166 0 | 1008ff26
key 167 0 | 1008ff27
key 169 0 | 1008ff2c
key 170 0 | 1008ff2c
key 171 0 | 1008ff17
key 172 1 1:1 | 1008ff14 1008ff31
key 173 0 | 1008ff16
key 174 1 1:1 | 1008ff15 1008ff2c
key 175 0 | 1008ff1c
key 176 0 | 1008ff3e
key 177 0 | 1008ff6e
key 179 0 | 1008ff81
key 180 0 | 1008ff18
key 181 0 | 1008ff73
key 182 0 | 1008ff56
key 185 0 | 1008ff78
key 186 0 | 1008ff79
key 187 0 | 28
key 188 0 | 29
key 189 0 | 1008ff68
key 190 0 | ff66
key 191 0 | 1008ff81
key 192 0 | 1008ff45
key 193 0 | 1008ff46
key 194 0 | 1008ff47
key 195 0 | 1008ff48
key 196 0 | 1008ff49
key 198 0 | 1008ffb2
key 199 0 | 1008ffa9
key 200 0 | 1008ffb0
key 201 0 | 1008ffb1
key 203 0 | ff7e
key 204 1 1:1 | 0 ffe9
key 205 1 1:1 | 0 ffe7
key 206 1 1:1 | 0 ffeb
key 207 1 1:1 | 0 ffed
key 208 0 | 1008ff14
key 209 0 | 1008ff31
key 210 0 | 1008ff43
key 211 0 | 1008ff44
key 212 0 | 1008ff4b
key 213 0 | 1008ffa7
key 214 0 | 1008ff56
key 215 0 | 1008ff14
key 216 0 | 1008ff97
key 218 0 | ff61
key 220 0 | 1008ff8f
key 221 0 | 1008ffb6
key 223 0 | 1008ff19
key 224 0 | 1008ff8e
key 225 0 | 1008ff1b
key 226 0 | 1008ff5f
key 227 0 | 1008ff3c
key 228 0 | 1008ff5e
key 229 0 | 1008ff36
key 231 0 | ff69
key 232 0 | 1008ff03
key 233 0 | 1008ff02
key 234 0 | 1008ff32
key 235 0 | 1008ff59
key 236 0 | 1008ff04
key 237 0 | 1008ff06
key 238 0 | 1008ff05
key 239 0 | 1008ff7b
key 240 0 | 1008ff72
key 241 0 | 1008ff90
key 242 0 | 1008ff77
key 243 0 | 1008ff5b
key 244 0 | 1008ff93
key 245 0 | 1008ff94
key 246 0 | 1008ff95
key 247 0 | 1008ff96
key 249 0 | 1008fe22
key 250 0 | 1008fe23
key 251 0 | 1008ff07
key 252 0 | 100810f4
key 253 0 | 100810f5
key 254 0 | 1008ffb4
key 255 0 | 1008ffb5
)";

// Same header as the US map, but key 108 here carries one symbol with no levels: the same symbol
// as key 92. The header still names only key 92 as the third-level key. Keys 10 to 19 widen from
// mask 1 with two symbols to mask 81 with four, adding levels 2 and 3 through the third-level bit
// 80.
inline constexpr const char* kGermanLayout = R"(
locked 0
modifier 1 50
modifier 80 92
key 9 0 | ff1b
key 10 81 1:1 80:2 81:3 | 31 21 b9 a1
key 11 81 1:1 80:2 81:3 | 32 22 b2 ac3
key 12 81 1:1 80:2 81:3 | 33 a7 b3 a3
key 13 81 1:1 80:2 81:3 | 34 24 bc a4
key 14 81 1:1 80:2 81:3 | 35 25 bd ac4
key 15 81 1:1 80:2 81:3 | 36 26 ac ac5
key 16 81 1:1 80:2 81:3 | 37 2f 7b ac6
key 17 81 1:1 80:2 81:3 | 38 28 5b ac9
key 18 81 1:1 80:2 81:3 | 39 29 5d b1
key 19 81 1:1 80:2 81:3 | 30 3d 7d b0
key 20 83 1:1 80:2 81:3 2:4 3:1 82:2 83:3 | df 3f 5c bf 1001e9e
key 21 81 1:1 80:2 81:3 | fe51 fe50 fe5b fe5c
key 22 1 1:1 | ff08 ff08
key 23 1 1:1 | ff09 fe20
key 24 83 1:1 2:1 80:2 81:3 82:2 83:3 | 71 51 40 7d9
key 25 83 1:1 2:1 80:2 81:3 82:2 83:3 | 77 57 100017f a7
key 26 83 1:1 2:1 80:2 81:3 82:2 83:3 | 65 45 20ac 20ac
key 27 83 1:1 2:1 80:2 81:3 82:2 83:3 | 72 52 b6 ae
key 28 83 1:1 2:1 80:2 81:3 82:3 83:2 | 74 54 3bc 3ac
key 29 83 1:1 2:1 80:2 81:3 82:2 83:3 | 7a 5a 8fb a5
key 30 83 1:1 2:1 80:2 81:3 82:2 83:3 | 75 55 8fe 8fc
key 31 83 1:1 2:1 80:2 81:3 82:2 83:3 | 69 49 8fd 2b9
key 32 83 1:1 2:1 80:2 81:3 82:3 83:2 | 6f 4f f8 d8
key 33 83 1:1 2:1 80:2 81:3 82:3 83:2 | 70 50 fe de
key 34 83 1:1 2:1 80:2 81:3 82:2 83:3 | fc dc fe57 fe58
key 35 81 1:1 80:2 81:3 | 2b 2a 7e af
key 36 0 | ff0d
key 37 0 | ffe3
key 38 83 1:1 2:1 80:2 81:3 82:3 83:2 | 61 41 e6 c6
key 39 83 1:1 2:1 80:2 81:3 82:3 83:2 | 73 53 100017f 1001e9e
key 40 83 1:1 2:1 80:2 81:3 82:3 83:2 | 64 44 f0 d0
key 41 83 1:1 2:1 80:2 81:3 82:2 83:3 | 66 46 1f0 aa
key 42 83 1:1 2:1 80:2 81:3 82:3 83:2 | 67 47 3bf 3bd
key 43 83 1:1 2:1 80:2 81:3 82:3 83:2 | 68 48 2b1 2a1
key 44 83 1:1 2:1 80:2 81:3 82:2 83:3 | 6a 4a fe60 fe56
key 45 83 1:1 2:1 80:2 81:3 82:2 83:3 | 6b 4b 3a2 26
key 46 83 1:1 2:1 80:2 81:3 82:3 83:2 | 6c 4c 1b3 1a3
key 47 83 1:1 2:1 80:2 81:3 82:2 83:3 | f6 d6 fe59 fe60
key 48 83 1:1 2:1 80:2 81:3 82:2 83:3 | e4 c4 fe52 fe5a
key 49 81 1:1 80:2 81:3 | fe52 b0 1002032 1002033
key 50 0 | ffe1
key 51 81 1:1 80:2 81:3 | 23 27 ad1 fe55
key 52 83 1:1 2:1 80:2 81:3 82:2 83:3 | 79 59 bb 100203a
key 53 83 1:1 2:1 80:2 81:3 82:2 83:3 | 78 58 ab 1002039
key 54 83 1:1 2:1 80:2 81:3 82:2 83:3 | 63 43 a2 a9
key 55 83 1:1 2:1 80:2 81:3 82:2 83:3 | 76 56 afe afd
key 56 83 1:1 2:1 80:2 81:3 82:2 83:3 | 62 42 ad2 ad0
key 57 83 1:1 2:1 80:2 81:3 82:2 83:3 | 6e 4e ad3 ad1
key 58 83 1:1 2:1 80:2 81:3 82:2 83:3 | 6d 4d b5 ba
key 59 81 1:1 80:2 81:3 | 2c 3b b7 d7
key 60 81 1:1 80:2 81:3 | 2e 3a 1002026 f7
key 61 81 1:1 80:2 81:3 | 2d 5f aaa aa9
key 62 0 | ffe2
key 63 8d 1:1 80:2 81:3 c:4 | ffaa ffaa ffaa ffaa 1008fe21
key 64 1 1:1 | ffe9 ffe7
key 65 0 | 20
key 66 0 | ffe5
key 67 8d 1:1 80:2 81:3 c:4 | ffbe ffbe ffbe ffbe 1008fe01
key 68 8d 1:1 80:2 81:3 c:4 | ffbf ffbf ffbf ffbf 1008fe02
key 69 8d 1:1 80:2 81:3 c:4 | ffc0 ffc0 ffc0 ffc0 1008fe03
key 70 8d 1:1 80:2 81:3 c:4 | ffc1 ffc1 ffc1 ffc1 1008fe04
key 71 8d 1:1 80:2 81:3 c:4 | ffc2 ffc2 ffc2 ffc2 1008fe05
key 72 8d 1:1 80:2 81:3 c:4 | ffc3 ffc3 ffc3 ffc3 1008fe06
key 73 8d 1:1 80:2 81:3 c:4 | ffc4 ffc4 ffc4 ffc4 1008fe07
key 74 8d 1:1 80:2 81:3 c:4 | ffc5 ffc5 ffc5 ffc5 1008fe08
key 75 8d 1:1 80:2 81:3 c:4 | ffc6 ffc6 ffc6 ffc6 1008fe09
key 76 8d 1:1 80:2 81:3 c:4 | ffc7 ffc7 ffc7 ffc7 1008fe0a
key 77 0 | ff7f
key 78 0 | ff14
key 79 11 10:1 | ff95 ffb7
key 80 11 10:1 | ff97 ffb8
key 81 11 10:1 | ff9a ffb9
key 82 8d 1:1 80:2 81:3 c:4 | ffad ffad ffad ffad 1008fe23
key 83 11 10:1 | ff96 ffb4
key 84 11 10:1 | ff9d ffb5
key 85 11 10:1 | ff98 ffb6
key 86 8d 1:1 80:2 81:3 c:4 | ffab ffab ffab ffab 1008fe22
key 87 11 10:1 | ff9c ffb1
key 88 11 10:1 | ff99 ffb2
key 89 11 10:1 | ff9b ffb3
key 90 11 10:1 | ff9e ffb0
key 91 11 10:1 | ff9f ffac
key 92 0 | fe03
key 94 81 1:1 80:2 81:3 | 3c 3e 7c fe68
key 95 8d 1:1 80:2 81:3 c:4 | ffc8 ffc8 ffc8 ffc8 1008fe0b
key 96 8d 1:1 80:2 81:3 c:4 | ffc9 ffc9 ffc9 ffc9 1008fe0c
key 98 0 | ff26
key 99 0 | ff25
key 100 0 | ff23
key 101 0 | ff27
key 102 0 | ff22
key 104 0 | ff8d
key 105 0 | ffe4
key 106 8d 1:1 80:2 81:3 c:4 | ffaf ffaf ffaf ffaf 1008fe20
key 107 8 8:1 | ff61 ff15
key 108 0 | fe03
key 109 0 | ff0a
key 110 0 | ff50
key 111 0 | ff52
key 112 0 | ff55
key 113 0 | ff51
key 114 0 | ff53
key 115 0 | ff57
key 116 0 | ff54
key 117 0 | ff56
key 118 0 | ff63
key 119 0 | ffff
key 121 0 | 1008ff12
key 122 0 | 1008ff11
key 123 0 | 1008ff13
key 124 0 | 1008ff2a
key 125 0 | ffbd
key 126 0 | b1
key 127 4 4:1 | ff13 ff6b
key 128 0 | 1008ff4a
key 129 11 10:1 | ffae ffae
key 130 0 | ff31
key 131 0 | ff34
key 133 0 | ffeb
key 134 0 | ffec
key 135 0 | ff67
key 136 0 | ff69
key 137 0 | ff66
key 138 0 | 1005ff70
key 139 0 | ff65
key 140 0 | 1005ff71
key 141 0 | 1008ff57
key 142 0 | 1008ff6b
key 143 0 | 1008ff6d
key 144 0 | ff68
key 145 0 | 1008ff58
key 146 0 | ff6a
key 147 0 | 1008ff65
key 148 0 | 1008ff1d
key 150 0 | 1008ff2f
key 151 0 | 1008ff2b
key 152 0 | 1008ff5d
key 153 0 | 1008ff7b
key 155 0 | 1008ff8a
key 156 0 | 1008ff41
key 157 0 | 1008ff42
key 158 0 | 1008ff2e
key 159 0 | 1008ff5a
key 160 0 | 1008ff2d
key 161 0 | 1008ff74
key 162 0 | 1008ff7f
key 163 0 | 1008ff19
key 164 0 | 1008ff30
key 165 0 | 1008ff33
key 166 0 | 1008ff26
key 167 0 | 1008ff27
key 169 0 | 1008ff2c
key 170 0 | 1008ff2c
key 171 0 | 1008ff17
key 172 1 1:1 | 1008ff14 1008ff31
key 173 0 | 1008ff16
key 174 1 1:1 | 1008ff15 1008ff2c
key 175 0 | 1008ff1c
key 176 0 | 1008ff3e
key 177 0 | 1008ff6e
key 179 0 | 1008ff81
key 180 0 | 1008ff18
key 181 0 | 1008ff73
key 182 0 | 1008ff56
key 185 0 | 1008ff78
key 186 0 | 1008ff79
key 187 0 | 28
key 188 0 | 29
key 189 0 | 1008ff68
key 190 0 | ff66
key 191 0 | 1008ff81
key 192 0 | 1008ff45
key 193 0 | 1008ff46
key 194 0 | 1008ff47
key 195 0 | 1008ff48
key 196 0 | 1008ff49
key 198 0 | 1008ffb2
key 199 0 | 1008ffa9
key 200 0 | 1008ffb0
key 201 0 | 1008ffb1
key 203 0 | ff7e
key 204 1 1:1 | 0 ffe9
key 205 1 1:1 | 0 ffe7
key 206 1 1:1 | 0 ffeb
key 207 1 1:1 | 0 ffed
key 208 0 | 1008ff14
key 209 0 | 1008ff31
key 210 0 | 1008ff43
key 211 0 | 1008ff44
key 212 0 | 1008ff4b
key 213 0 | 1008ffa7
key 214 0 | 1008ff56
key 215 0 | 1008ff14
key 216 0 | 1008ff97
key 218 0 | ff61
key 220 0 | 1008ff8f
key 221 0 | 1008ffb6
key 223 0 | 1008ff19
key 224 0 | 1008ff8e
key 225 0 | 1008ff1b
key 226 0 | 1008ff5f
key 227 0 | 1008ff3c
key 228 0 | 1008ff5e
key 229 0 | 1008ff36
key 231 0 | ff69
key 232 0 | 1008ff03
key 233 0 | 1008ff02
key 234 0 | 1008ff32
key 235 0 | 1008ff59
key 236 0 | 1008ff04
key 237 0 | 1008ff06
key 238 0 | 1008ff05
key 239 0 | 1008ff7b
key 240 0 | 1008ff72
key 241 0 | 1008ff90
key 242 0 | 1008ff77
key 243 0 | 1008ff5b
key 244 0 | 1008ff93
key 245 0 | 1008ff94
key 246 0 | 1008ff95
key 247 0 | 1008ff96
key 249 0 | 1008fe22
key 250 0 | 1008fe23
key 251 0 | 1008ff07
key 252 0 | 100810f4
key 253 0 | 100810f5
key 254 0 | 1008ffb4
key 255 0 | 1008ffb5
)";

} // namespace vn::testing_support
