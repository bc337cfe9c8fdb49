set terminal dumb

plot  "shapes.001" using 1:2 title "line" \


