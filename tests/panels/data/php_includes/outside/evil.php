<?php
class Evil { }
?>
