set terminal dumb; reset; set style data lines; set autoscale; unset key
reset
set title "Squares"
set grid
plot  "curves.001" using 1:2 title "real" with linespoints lw 2 \
    , "curves.002" using 1:2 axes x1y2 title "whole" \
    , "curves.003" using 1:2:3:4 notitle with errorbars \

# columns of every type
reset
plot  "curves.004" using 1:2 title "mixed" \
 c
 lc 3

reset
set title "Surface"
splot "curves.005" using 1:2:3 notitle \

set multiplot
set size 1,1; set origin 0,0
reset
set size    0.450,    0.500
set origin    0.000,    0.500
set title "Cell 1"
plot  "curves.006" using 1:2 notitle \

reset
set size    0.450,    0.500
set origin    0.500,    0.500
set title "Cell 2"
plot  "curves.007" using 1:2 notitle \

reset
set size    0.450,    0.500
set origin    0.000,    0.000
set title "Cell 3"
plot  "curves.008" using 1:2 notitle \

reset
set size    0.450,    0.500
set origin    0.500,    0.000
set title "Cell 4"
plot  "curves.009" using 1:2 notitle \

reset
unset multiplot
pause -1
set multiplot
set size 1,1; set origin 0,0
set size    0.450,    0.500
set origin    0.000,    0.500
set title "Cell 5"
plot  "curves.010" using 1:2 notitle \

unset multiplot

pause -1
