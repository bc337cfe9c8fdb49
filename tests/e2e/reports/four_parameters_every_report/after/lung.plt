set terminal dumb; reset; set style data lines; set autoscale; unset key


# WEIBULL distributions at mean covariate values DIST_T_START=0.000000 DIST_T_END=700.0000 DIST_T_N=8 DIST_ERR_C=1.000000
set title "Survival Function"
plot "lung.001" using 1:2:3 with errorbars, "" using 1:2 notitle with lines
pause -1
set title "Probability Density Function"
plot "lung.001" using 1:4:5 with errorbars, "" using 1:4 notitle with lines
pause -1
set title "Hazard Function"
plot "lung.001" using 1:6:7 title "HF" with errorbars, "" using 1:6 notitle with lines
pause -1


# WEIBULL distributions at mean covariate values DIST_T_START=0.000000 DIST_T_END=700.0000 DIST_T_N=8 DIST_ERR_C=1.000000
set title "Survival Function"
plot "lung.002" using 1:2:3 with errorbars, "" using 1:2 notitle with lines
pause -1
set title "Probability Density Function"
plot "lung.002" using 1:4:5 with errorbars, "" using 1:4 notitle with lines
pause -1
set title "Hazard Function"
plot "lung.002" using 1:6:7 title "HF" with errorbars, "" using 1:6 notitle with lines
pause -1
