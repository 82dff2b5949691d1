%
(hand-written test program (nested) comment)
G21 G90 G17
G0 Z2 ; clearance
G0 X0 Y0
G1 Z-1 F200
G91
G1 X20
G1 Y10
G90
G3 X10 Y20 I-10 J0
G3X0Y10I0J-10
G1 X0 Y0
G0 Z2
M30
%
